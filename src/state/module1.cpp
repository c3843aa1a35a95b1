/*
 * Holds the one shared state and the selection hook; choisirLE ignores numbers outside 1..8.
 */
#include "state/module1.h"

Module1 M1;

void resetModule1()
{
    M1 = Module1{};
}

std::function<void(int, ChoixLE)> &montrerSelection()
{
    static std::function<void(int, ChoixLE)> montrer;
    return montrer;
}

void choisirLE(int n, ChoixLE comment)
{
    if (n < 1 || n > kLECount)
        return;
    M1.NumLESel = i16(n);
    if (const auto &montrer = montrerSelection())
        montrer(n, comment);
}
