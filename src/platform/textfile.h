#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <limits>
#include <optional>

class QIODevice;

// Single-byte text files (Windows-1252) with CR LF line ends.
namespace textfile {

constexpr qsizetype kNoLimit = std::numeric_limits<qsizetype>::max();

// A character the code page has no byte for becomes "?": a text bound for a file is
// checked with fits1252 first.
QByteArray encode1252(const QString &text);
// True when every character of the text has its byte in Windows-1252.
bool fits1252(QStringView text);
QString decode1252(const QByteArray &bytes);

// The longest line of a file the program reads as lines: one value, which a text box holds
// at most 65 535 characters of, between quotes. A longer line is damage.
constexpr qsizetype kLongestLine = 65537;

// The first `maxLines` lines of a file (CR LF, LF or CR ends; the last line need not end),
// or nothing when it cannot be read. A line longer than `lineLimit` bytes ends the lines,
// read no further than a block past its limit, and sets `tooLong`: time and memory stay
// bounded whatever the file holds.
std::optional<QStringList> readLines(const QString &localPath, qsizetype maxLines = kNoLimit,
                                     qsizetype lineLimit = kLongestLine, bool *tooLong = nullptr);
// Write a file whole: to a temporary file renamed over the old one, so a crash never
// leaves half a file. Each line ends in CR LF. False when it could not be written.
bool writeWhole(const QString &localPath, const QStringList &lines);
// The same for bytes as they are.
bool writeBytes(const QString &localPath, const QByteArray &bytes);
// Append lines (each with CR LF) to a file, creating it when missing: open, append, close.
// False when they could not be written; the file is then left as it was (cut back to its
// former length, or removed when it was new), so it only ever holds whole lines.
bool appendLines(const QString &localPath, const QStringList &lines);
bool appendLine(const QString &localPath, const QString &line);

// What tells a file's change without reading it: whether it is there, its size, the times
// of its last write and of its last change (a file renamed over it changes that one).
struct Stamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedMs = 0;
    qint64 changedMs = 0;
    bool operator==(const Stamp &) const = default;
};
Stamp stampOf(const QString &localPath);

// Whether a write's result is a failure to tell now: true for the first failure of a file
// (or printer, or any named target) since it was last written; a write that succeeds
// clears it. So each failure is told once, until a write succeeds again.
bool failureToTell(const QString &what, bool written);
// The same for one action on a target (appending to a file, emptying it): each action's
// failure is told on its own, and only that action succeeding clears it.
bool failureToTell(const QString &what, const QString &action, bool written);
// True while the last write of a target told to failureToTell failed: what the program
// holds for it is not stored there.
bool unsaved(const QString &what);
// Every target that unsaved holds true for, in the order of their names.
QStringList unsavedTargets();

// While one lives, every write that fails is listed, told before or not, target by target
// (an inner list's failures are the outer one's too): what an end of the program could
// not save is shown before it ends.
class FailureList {
public:
    FailureList();
    ~FailureList();
    FailureList(const FailureList &) = delete;
    FailureList &operator=(const FailureList &) = delete;
    // The targets in the order they first failed.
    const QStringList &targets() const { return targets_; }

private:
    friend bool failureToTell(const QString &, const QString &, bool);
    QStringList targets_;
    FailureList *outer_;
};

// The lines of a device, read in large blocks (QIODevice::readLine grows its buffer for
// every line). A line ends at CR LF, LF or CR and comes without its end; the last line
// need not end. Each byte is looked at once however long its line: a line costs its length.
class LineReader {
public:
    explicit LineReader(QIODevice &in) : in_(in) {}
    bool next(QByteArray &line);
    // The next line when it holds at most `limit` bytes. A longer one comes empty with
    // `tooLong` set, read no further than a block past its limit: the reader is left inside
    // it. False at the end of the input.
    bool nextWithin(QByteArray &line, qsizetype limit, bool &tooLong);
    // The next line in pieces, for lines too long to hold whole: a piece runs to the line's
    // end (`ends` set) or holds what the reader holds of the line, a block or more. A line
    // always ends with a piece that ends, empty or not. The piece stays valid until the next
    // call. False at the end of the input.
    bool nextPiece(QByteArrayView &piece, bool &ends);

private:
    // The first line end from pos_: its index, kNone when the buffer holds none, kWait for
    // a CR last in the buffer, which may be the first half of a CR LF still to come.
    static constexpr qsizetype kNone = -1, kWait = -2;
    qsizetype lineEnd();
    qsizetype nextOf(int which);
    void fill();

    QIODevice &in_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    // Per line-end character (LF, CR): where the next one is, or -1 with none before searched_.
    std::array<qsizetype, 2> found_{-1, -1};
    std::array<qsizetype, 2> searched_{0, 0};
    bool end_ = false;
    bool inLine_ = false; // a piece of the line was handed out, its end not yet
};

} // namespace textfile
