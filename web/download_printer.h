// The print back end of the web build: the page's downloads.
#pragma once

#include "printer/backend.h"

PrintBackend& downloadPrintBackend();
