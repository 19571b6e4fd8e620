// Fuzz target: the leaderboard's check reply (any bytes, as a server may send) through the
// token reader and into the result message, and the same bytes as online.ini.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "publisher/Online.h"
#include "text/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const bool answered = publisher::IsServiceReply(reply);
  const std::string token = publisher::TokenFromReply(reply);
  // The token is one field: it never reaches past the reply or holds a separator.
  if (token.size() > reply.size() || token.find('|') != std::string::npos) std::abort();
  if (answered != reply.starts_with("OK")) std::abort();
  const std::string message =
      publisher::ResultMessage(reply.substr(0, 40), 12345, token, reply.substr(reply.size() / 2));
  if (message.size() % 5 != 0 || DecodeLine(EncodeText(message)) != message) std::abort();
  // Exactly the message's own seven fields: whatever the name and text held.
  std::size_t bars = 0;
  for (const char c : message) bars += c == '|' ? 1 : 0;
  if (bars != 6) std::abort();

  std::string problem;
  const publisher::OnlineSettings settings = publisher::ParseOnlineSettings(reply, problem);
  if (!settings.ServiceUrl.empty() && !publisher::ValidServiceUrl(settings.ServiceUrl, problem)) {
    std::abort();
  }
  if (settings.TimeoutSeconds < 1 || settings.TimeoutSeconds > 30) std::abort();
  return 0;
}
