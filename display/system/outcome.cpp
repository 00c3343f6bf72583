/*
 * Gives an outcome's message: the system's error text, else its own words.
 */
#include "system/outcome.h"

#include <cstring>

std::string Outcome::text() const {
    return error_ != 0 ? std::string(std::strerror(error_)) : why_;
}
