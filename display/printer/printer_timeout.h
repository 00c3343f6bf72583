// For tests only: a shorter time than 30 s for the print service to answer.
#pragma once

namespace printer_detail {

void setAnswerTimeoutMs(int timeoutMs);

} // namespace printer_detail
