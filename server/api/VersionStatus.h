#pragma once

namespace Tovu::Services::API {

// The values of the "Version-Status" reply header.
struct VersionStatus {
    static constexpr int UpToDate = 0;
    static constexpr int SoftUpdate = 1;
    static constexpr int ForceUpdate = 2;
};

}  // namespace Tovu::Services::API
