#pragma once
// A property a fuzz target holds for every input: a broken one stops the run where it broke.
inline void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}
