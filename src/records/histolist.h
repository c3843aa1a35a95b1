#pragma once
// The activity log as the viewer lists it: read item by item, tidied, never written back.
#include <QString>
#include <QStringList>

class QIODevice;

// Reading stops once more than this many items have been read.
constexpr int kLimiteHisto = 32000;

// The three header entries of the list, after the entries' prefix.
QStringList enteteHisto(const QString &prefixe);

struct ChargementHisto {
    QStringList entrees; // header, then the prefix, two blanks and one item each
    int NbLignesHisto = 0; // items read
    bool limiteAtteinte = false;
};

// Reads the log item by item (an item ends at a comma or a line end, blanks before it
// skipped) until its end or past the limit, then tidies the list.
ChargementHisto lireHisto(QIODevice &in, const QString &prefixe);

// The tidying pass over the entries from index 3 on. An entry whose text from character 37
// is empty, or has its first "0" as its 8th character, is removed and the pass starts over
// at index 3; otherwise a blank as that text's 7th character is dropped and the pass goes
// on. Each start over drops such a blank again from every entry it passes; the result is
// worked out in one walk from the last entry back instead of one walk per removal.
void rangerHisto(QStringList &entrees);
