#include "maintenance/resetcodes.h"

#include "platform/drivec.h"
#include "platform/secrethash.h"
#include "platform/textfile.h"
#include "files/datafolder.h"
#include "files/settingsfile.h"

#include <QFile>

namespace resetcodes {

namespace {
Codes parse(SettingsReader in)
{
    Codes out;
    out.damaged = !in.opened();
    for (auto &code : out.code) {
        const auto item = in.readText();
        // A line that holds nothing is no code: it must not be matched by an empty box. A
        // hash cut short can match nothing either.
        if (item && !item->isEmpty() && !storedSecretDamaged(*item))
            code = *item;
        else
            out.damaged = true;
    }
    return out;
}
} // namespace

Codes readCodes(const QString &localPath) { return parse(SettingsReader::fromFile(localPath)); }

QString codesFile() { return QStringLiteral("C:\\WINDOWS\\system32\\SWord.inx"); }

QByteArray defaultFile()
{
    QFile f(QStringLiteral(":/data/SWord.inx"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Codes load(const std::function<void(const QString &)> &tellUnwritten)
{
    const QString local = drivec::toLocal(codesFile());
    if (datafolder::isPresent(codesFile()))
        return readCodes(local);
    // Missing: the installed codes are written there and are the ones in force, even when
    // the file cannot be written (it is tried again at the next loading).
    const QByteArray content = defaultFile();
    drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32"));
    if (textfile::failureToTell(local, textfile::writeBytes(local, content)) && tellUnwritten)
        tellUnwritten(QStringLiteral("Settings file cannot be written: ") + codesFile());
    return parse(SettingsReader(textfile::decode1252(content).split(QStringLiteral("\r\n"))));
}

Matcher &matcher()
{
    static Matcher m = secretMatches;
    return m;
}

} // namespace resetcodes
