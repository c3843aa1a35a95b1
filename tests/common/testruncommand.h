#pragma once
// The run command a test starts from, written as the program never may: past its owner.
#include "state/module1.h"

struct TestRunCommand {
    static void set(int j, u8 value) { M1.CdeMarcheLE.v_[std::size_t(j)] = value; }
    static void fill(u8 value) { M1.CdeMarcheLE.v_.fill(value); }
    static PerLE<u8> &cells() { return M1.CdeMarcheLE.v_; }
};
