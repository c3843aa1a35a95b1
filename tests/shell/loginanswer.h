#pragma once
// The login panel answers a validation once the typed password is checked, which is done
// away from the event loop (a slow check on purpose): the test waits for that answer as the
// operator does, the events running meanwhile.
#include "shell/log.h"

#include <QTest>

inline void waitForTheLoginAnswer(const Log *log)
{
    QTRY_VERIFY_WITH_TIMEOUT(!log->checkingPassword(), 60000);
}
