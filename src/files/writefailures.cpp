/*
 * Shows the message in red only when textfile::failureToTell, given the path and its outcome, says
 * to.
 */
#include "files/writefailures.h"

#include "platform/textfile.h"
#include "state/mainview.h"

void WriteFailures::note(const QString &localPath, bool written, const QString &message)
{
    if (textfile::failureToTell(localPath, written))
        reportInRed(message);
}
