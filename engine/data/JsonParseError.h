#pragma once

#include <string>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

// Raised when JSON text does not parse or does not fit the record it is read into (a member of the wrong
// type). `path` names the member as a dotted path of JSON names with array positions ("rewards[1].quantity"),
// empty for the text as a whole. Callers decide what a failed read means for them.
class JsonParseError : public Exception {
public:
    JsonParseError(std::string path, std::string problem);

    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }
    std::string TypeName() const override { return "JsonParseError"; }

private:
    std::string path_;
    std::string problem_;
};

}  // namespace Tovu::Engine
