/*
 * Turns the rows of a folder's case table into names and expected exit statuses, kept in file
 * order.
 */
#include "tests/program/recorded_cases.h"

#include <fstream>
#include <sstream>

std::vector<RecordedCase> recorded_cases(const std::string& folder) {
    std::ifstream table(folder + "/cases.tsv");
    std::vector<RecordedCase> cases;
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        RecordedCase c;
        // Extraction splits on whitespace, so a name holds no spaces and the description after the
        // status stays unread.
        fields >> c.name >> c.status;
        cases.push_back(c);
    }
    return cases;
}
