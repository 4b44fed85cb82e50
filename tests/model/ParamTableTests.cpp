#include "ParamDef.h"
#include <gtest/gtest.h>
TEST (ParamTable, Count) { EXPECT_EQ (paramDefs().size(), 176u); }
