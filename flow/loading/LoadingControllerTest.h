#pragma once

// The fixture of the loading sequence's tests, one class for all of their files (the tests are split by
// theme so that no file of them is large to compile; a test suite spread over files needs one fixture type).

#include "flow/loading/LoadingTestSupport.h"

namespace Tovu::Loading::Testing {

class LoadingControllerTest : public LoadingSceneTest {};

}  // namespace Tovu::Loading::Testing
