// For tests: the print service's answer waited for a shorter time.
#pragma once

namespace test_seams {

// How long the lp back end waits for the print service to answer, instead of
// 30 s.
void setPrintAnswerTimeoutMs(int timeoutMs);

} // namespace test_seams
