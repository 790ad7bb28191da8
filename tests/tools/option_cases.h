#pragma once
// A table row of the tools' option tests: a command line, the exit status it
// gives, and the option it feeds (named in the message of a bad value).

#include <string>

namespace glimmora::test {

struct OptionCase {
    std::string arguments;  // after the program's name; @ stands for the test's folder
    int status;
    std::string option;
};

// text with every @ replaced by folder.
inline std::string expanded(std::string text, const std::string& folder) {
    for (size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + folder.size()))
        text.replace(at, 1, folder);
    return text;
}

}  // namespace glimmora::test
