#include "key_decoder.h"

#include <gtest/gtest.h>
