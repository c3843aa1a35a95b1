#pragma once
// The LEs (by number) for which a parameter request waits in the link, not yet carried.

#include "link/framehandler.h"

#include <QList>

inline QList<int> lesWaitedFor()
{
    QList<int> les;
    for (int le = 1; le <= 8; ++le)
        if (waitingRequests(le).any())
            les << le;
    return les;
}
