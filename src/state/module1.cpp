#include "state/module1.h"

Module1 M1;

void resetModule1()
{
    M1 = Module1{};
}
