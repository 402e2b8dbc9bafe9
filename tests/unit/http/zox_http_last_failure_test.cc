/* SPDX-License-Identifier: LGPL-2.1-or-later */
/** What is known of a failed request. */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <curl/curl.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <velkor/zox_file.h>
#include <velkor/zox_http_curl.h>
#include <velkor/zox_string.h>

#include "http/transfer.h"
#include "support/descriptor.h"
#include "tests/support/fresh_process.h"
#include "tests/support/full_disk.h"
#include "tests/support/server_fixture.h"
#include "tests/unit/http/request.h"

namespace velkor {
namespace {

using test::Request;
using test::StubReply;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr const char *path = "/3.7.3/xml.php";

/** A name that no resolver has to be asked about: its label is too long. */
const std::string unresolvable = std::string(64, 'x') + ".invalid";

/** An address at which nobody listens any more. */
std::string deserted_host() {
  return test::StubServer().host();
}

/** The record as a value. */
struct Failure {
  ZoxErrorCode code = 99;
  gint32 transfer_result = -1;
  gint32 http_status = -1;
  gint32 proxy_failed = -1;
  gint64 received = -1;
  std::string host;
  std::string path;
  std::string text;
};

Failure last_failure() {
  const ZoxHttpFailure *failure = zox_http_last_failure();
  if (failure == nullptr)
    return {};
  return {failure->code,     failure->transferResult, failure->httpStatus, failure->proxyFailed,
          failure->received, failure->host,           failure->path,       failure->text};
}

class ZoxHttpLastFailure : public test::ServerCoreTest {
protected:
  static void use_proxy(const std::string &host, const std::string &port) {
    replace_string(core->config->proxyHost, zox_string_new(host.c_str()));
    replace_string(core->config->proxyPort, zox_string_new(port.c_str()));
  }

  static void use_proxy(const std::string &host) {
    const auto colon = host.find(':');
    use_proxy(host.substr(0, colon), host.substr(colon + 1));
  }

  /** Makes a request that the server answers so. */
  Failure failure_with(StubReply reply) {
    server.reply(path, std::move(reply));
    static_cast<void>(Request{}.execute());
    return last_failure();
  }

  /** Makes a request with credentials from the plug-in in that directory. */
  static Failure failure_with_plugin(const std::string &directory) {
    zox_file_set_lib_dir(directory.c_str());
    replace_string(core->config->password, zox_string_new("wachtwoord"));
    static_cast<void>(Request{.authenticate = true}.execute());
    return last_failure();
  }
};

TEST_F(ZoxHttpLastFailure, IsNoneWithoutAFailedRequest) {
  server.reply(path, "OK");
  std::thread([] {
    EXPECT_EQ(zox_http_last_failure(), nullptr);
    EXPECT_EQ(Request{}.execute().code, 0U);
    EXPECT_EQ(zox_http_last_failure(), nullptr);
  }).join();
}

TEST_F(ZoxHttpLastFailure, IsForgottenByTheNextRequest) {
  EXPECT_EQ(failure_with({.close_at_once = true}).code, 1U);
  server.reply(path, "OK");
  EXPECT_EQ(Request{}.execute().code, 0U);
  EXPECT_EQ(zox_http_last_failure(), nullptr);
}

TEST_F(ZoxHttpLastFailure, BelongsToItsThread) {
  EXPECT_EQ(failure_with({.close_at_once = true}).code, 1U);
  std::thread([] { EXPECT_EQ(zox_http_last_failure(), nullptr); }).join();
  EXPECT_NE(zox_http_last_failure(), nullptr);
}

TEST_F(ZoxHttpLastFailure, TellsOfAHostWhereNobodyListens) {
  const std::string host = deserted_host();
  zox_http_set_hosts(host.c_str(), nullptr);
  EXPECT_EQ(Request{}.execute().code, 16U);
  const Failure failure = last_failure();
  EXPECT_EQ(failure.code, 16U);
  EXPECT_EQ(failure.transfer_result, CURLE_COULDNT_CONNECT);
  EXPECT_EQ(failure.http_status, 0);
  EXPECT_EQ(failure.proxy_failed, 0);
  EXPECT_EQ(failure.received, 0);
  EXPECT_EQ(failure.host, host);
  EXPECT_EQ(failure.path, path);
  EXPECT_THAT(failure.text, HasSubstr(host.substr(host.find(':') + 1)));
}

TEST_F(ZoxHttpLastFailure, TellsOfAHostThatCannotBeResolved) {
  zox_http_set_hosts(unresolvable.c_str(), nullptr);
  EXPECT_EQ(Request{}.execute().code, 14U);
  const Failure failure = last_failure();
  EXPECT_EQ(failure.code, 14U);
  EXPECT_EQ(failure.transfer_result, CURLE_COULDNT_RESOLVE_HOST);
  EXPECT_EQ(failure.host, unresolvable);
  EXPECT_THAT(failure.text, HasSubstr(unresolvable));
}

TEST_F(ZoxHttpLastFailure, TellsOfAConnectionThatIsClosed) {
  const Failure failure = failure_with({.close_at_once = true});
  EXPECT_EQ(failure.transfer_result, CURLE_GOT_NOTHING);
  EXPECT_EQ(failure.http_status, 0);
  EXPECT_EQ(failure.text, "Empty reply from server");
}

TEST_F(ZoxHttpLastFailure, TellsHowMuchOfABodyCameIn) {
  const Failure failure = failure_with({.body = "half", .claim_length = 100});
  EXPECT_EQ(failure.code, 1U);
  EXPECT_EQ(failure.transfer_result, CURLE_PARTIAL_FILE);
  EXPECT_EQ(failure.http_status, 200);
  EXPECT_EQ(failure.received, 4);
  EXPECT_THAT(failure.text, HasSubstr("96 bytes"));
}

TEST_F(ZoxHttpLastFailure, TellsOfAnHttpErrorEvenWhenTheBodyIsTaken) {
  const Failure failure = failure_with({.status = 500, .body = "<html>Oeps</html>"});
  EXPECT_EQ(failure.code, 0U);
  EXPECT_EQ(failure.transfer_result, 0);
  EXPECT_EQ(failure.http_status, 500);
  EXPECT_EQ(failure.received, 17);
  EXPECT_EQ(failure.text, "HTTP status 500");
  EXPECT_EQ(failure_with({.status = 399, .body = "OK"}).code, 99U);
  EXPECT_EQ(failure_with({.status = 400, .body = "OK"}).http_status, 400);
}

TEST_F(ZoxHttpLastFailure, TellsOfAReplyThatIsNoData) {
  EXPECT_EQ(failure_with({}).text, "the reply is empty");
  EXPECT_EQ(last_failure().code, 13U);
  EXPECT_EQ(failure_with({.status = 503}).text, "HTTP status 503");
  EXPECT_EQ(last_failure().code, 13U);
  EXPECT_EQ(failure_with({.body = "BAN"}).text, "the reply is a status word");
  EXPECT_EQ(last_failure().code, 3U);
}

/** A reply that a few bytes on the wire unfold to. */
StubReply unfolding(std::size_t size) {
  const test::TemporaryDirectory directory;
  test::write_gzip(directory.path() / "body", std::string(size, ' '));
  return {.body = test::read_file(directory.path() / "body"),
          .headers = {{"Content-Encoding", "gzip"}}};
}

TEST_F(ZoxHttpLastFailure, TellsOfAReplyThatIsTooLarge) {
  constexpr std::size_t limit = std::size_t{256} << 20;
  server.reply(path, unfolding(limit + 1));
  EXPECT_EQ(Request{}.execute().code, 18U);
  EXPECT_EQ(last_failure().transfer_result, CURLE_WRITE_ERROR);
  EXPECT_EQ(last_failure().text, "the reply is larger than 256 MiB");
  const test::Outcome outcome = Request{.into_file = true}.execute();
  EXPECT_EQ(outcome.code, 1U);
  EXPECT_EQ(last_failure().code, 1U);
  EXPECT_EQ(last_failure().transfer_result, CURLE_WRITE_ERROR);
  EXPECT_EQ(last_failure().text, "the reply is larger than 256 MiB");
  ASSERT_TRUE(outcome.file.has_value());
  EXPECT_LE(std::filesystem::file_size(*outcome.file), limit);
  std::filesystem::remove(*outcome.file);
}

TEST_F(ZoxHttpLastFailure, AFileTakesAsManyBytesAsItMay) {
  server.reply(path, std::string(1000, 'x'));
  const test::TemporaryDirectory directory;
  const auto file = directory.path() / "reply";
  const auto receive = [&](std::size_t limit) {
    const Descriptor descriptor(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    Transfer transfer;
    transfer.set_url("http://" + server.host() + path);
    transfer.receive_into(descriptor.get(), limit);
    const CURLcode result = transfer.perform();
    EXPECT_EQ(transfer.too_large(), result != CURLE_OK);
    return result;
  };
  EXPECT_EQ(receive(1000), CURLE_OK);
  EXPECT_EQ(std::filesystem::file_size(file), 1000U);
  EXPECT_EQ(receive(999), CURLE_WRITE_ERROR);
  EXPECT_LE(std::filesystem::file_size(file), 999U);
}

TEST_F(ZoxHttpLastFailure, TellsAProxysFailureFromTheHosts) {
  zox_http_set_hosts("zox.test", nullptr);
  use_proxy(unresolvable, "8080");
  EXPECT_EQ(Request{}.execute().code, 15U);
  EXPECT_EQ(last_failure().proxy_failed, 1);
  EXPECT_EQ(last_failure().host, "zox.test");
  EXPECT_THAT(last_failure().text, HasSubstr(unresolvable));
  use_proxy(deserted_host());
  EXPECT_EQ(Request{}.execute().code, 16U);
  EXPECT_EQ(last_failure().proxy_failed, 1);
  use_proxy(server.host());
  EXPECT_EQ(failure_with({.status = 407, .body = "wie?"}).proxy_failed, 1);
  EXPECT_EQ(failure_with({.status = 404, .body = "weg"}).proxy_failed, 0);
  EXPECT_EQ(failure_with({.close_at_once = true}).proxy_failed, 0);
}

TEST_F(ZoxHttpLastFailure, NamesThePluginAndWhatIsWrongWithIt) {
  const std::string plugins = VELKOR_TEST_PLUGINS;
  const Failure missing = failure_with_plugin("/nonexistent");
  EXPECT_EQ(missing.code, 8U);
  EXPECT_EQ(missing.transfer_result, 0);
  EXPECT_EQ(missing.host, server.host());
  EXPECT_EQ(missing.path, path);
  EXPECT_EQ(missing.text, "/nonexistent/libzox_http_plugin.so.2.0: cannot open shared object file: "
                          "No such file or directory");
  const Failure without_entry = failure_with_plugin(plugins + "/without-entry");
  EXPECT_EQ(without_entry.code, 9U);
  EXPECT_THAT(without_entry.text,
              HasSubstr(plugins + "/without-entry/libzox_http_plugin.so.2.0: undefined symbol: "
                                  "zox_plugin_auth"));
  const Failure silent = failure_with_plugin(plugins + "/silent");
  EXPECT_EQ(silent.code, 9U);
  EXPECT_EQ(silent.text,
            plugins + "/silent/libzox_http_plugin.so.2.0: zox_plugin_auth gives no secret");
}

/** A request whose every secret has "geheim" in it. */
Request secretive_request(const std::string &host) {
  return {.path = "http://geheim-user:geheim-word@" + host + path + "?geheim=1",
          .parameters = {{"geheim", "geheim"}},
          .use_host = false,
          .authenticate = true};
}

void expect_no_secret() {
  const Failure failure = last_failure();
  EXPECT_NE(failure.text, "");
  for (const std::string &text : {failure.host, failure.path, failure.text}) {
    EXPECT_THAT(text, Not(HasSubstr("geheim")));
    EXPECT_THAT(text, Not(HasSubstr("wachtwoord")));
  }
}

TEST_F(ZoxHttpLastFailure, KeepsSecrets) {
  core->config->password = zox_string_new("wachtwoord");
  core->config->proxyUser = zox_string_new("geheim");
  core->config->proxyPassword = zox_string_new("geheim");
  const auto try_request = [](const std::string &host) {
    static_cast<void>(secretive_request(host).execute());
    expect_no_secret();
  };
  try_request(deserted_host());
  EXPECT_EQ(last_failure().path, path);
  try_request(server.host());  // 404
  try_request(unresolvable);
  try_request("geen host");
  use_proxy("onbekend://geheim:geheim@proxy", "80");  // libcurl quotes what it does not understand
  try_request(server.host());
  use_proxy("geheim", "70000");
  try_request(server.host());
}

TEST_F(ZoxHttpLastFailure, KeepsASecretThatLibcurlQuotes) {
  // The name of the host is also the password: libcurl names the host when it is not found.
  core->config->password = zox_string_new(unresolvable.c_str());
  zox_http_set_hosts(unresolvable.c_str(), nullptr);
  EXPECT_EQ(Request{}.execute().code, 14U);
  EXPECT_EQ(last_failure().text, curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST));
}

using ZoxHttpLastFailureDeathTest = ZoxHttpLastFailure;

/** Ends with 0 when the failed making of a temporary file is reported with directory and reason. */
[[noreturn]] void execute_without_temporary_directory() {
  setenv("TMPDIR", "/nonexistent", 1);
  EXPECT_EQ(Request{.into_file = true}.execute().code, 1U);
  EXPECT_EQ(last_failure().code, 1U);
  EXPECT_EQ(last_failure().path, path);
  EXPECT_THAT(last_failure().text,
              AllOf(HasSubstr("/nonexistent"), HasSubstr(std::strerror(ENOENT))));
  std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}

/** Ends with 0 when it is reported that the temporary file could not be written. */
[[noreturn]] void execute_on_full_disk(test::StubServer &server) {
  server.reply(path, std::string(100000, 'x'));
  test::fill_disk(1000);
  const test::Outcome outcome = Request{.into_file = true}.execute();
  EXPECT_EQ(outcome.code, 0U);
  EXPECT_EQ(last_failure().code, 0U);
  EXPECT_THAT(last_failure().text, StartsWith("cannot write " + outcome.file.value_or("?") + ": "));
  std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}

TEST_F(ZoxHttpLastFailureDeathTest, NamesTheTemporaryFile) {
  // GLib asks for the directory once in the life of a process.
  const test::FreshProcess fresh(sandbox);
  EXPECT_EXIT(execute_without_temporary_directory(), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(execute_on_full_disk(server), testing::ExitedWithCode(0), "");
}

gint execute_well(gpointer) {
  EXPECT_EQ(zox_http_last_failure(), nullptr);
  return Request{.path = "/goed"}.execute().code == 0 ? 0 : 1;
}

/** Ends with 0 when the record of a request survives the requests of the mail hook. */
[[noreturn]] void execute_with_hook(test::StubServer &server) {
  zox_http_curl_set_zox_mail_callback(execute_well, nullptr);
  server.reply("/goed", "OK");
  server.reply(path, "BAN");
  EXPECT_EQ(Request{}.execute().code, 3U);
  EXPECT_EQ(server.requests("/goed").size(), 1U);
  EXPECT_EQ(last_failure().code, 3U);
  EXPECT_EQ(last_failure().path, path);
  std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}

TEST_F(ZoxHttpLastFailureDeathTest, IsNotThatOfTheMailHook) {
  const test::FreshProcess fresh(sandbox);
  EXPECT_EXIT(execute_with_hook(server), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velkor
