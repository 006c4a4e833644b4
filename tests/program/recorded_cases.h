#pragma once

// A folder's table of recorded cases, cases.tsv: a heading, then a line a case with its name (the
// folder holds NAME.in and NAME.out), the exit status it ends with, and what it is about.

#include <string>
#include <vector>

struct RecordedCase {
    std::string name;
    int status = 0;
};

// Empty where the folder has no table: GoogleTest then fails the uninstantiated tests.
std::vector<RecordedCase> recorded_cases(const std::string& folder);
