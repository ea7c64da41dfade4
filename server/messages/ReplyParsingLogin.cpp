// The reading of the sign-in reply, which holds nearly every block of the game. It is compiled here once;
// ApiOperationRecords.h declares it, so the files that send the operations do not compile it again.
#include "server/messages/ApiParser.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/ReplyBlocks.h"

namespace Tovu::Services::API {

template Response::LoginResponse ApiParser::Parse<Response::LoginResponse>(std::string_view text);

}  // namespace Tovu::Services::API
