// The watch configuration as a table: what is taken, and what is refused with its line and key.

#include <gtest/gtest.h>

#include "watch/WatchConfig.h"

namespace lanterna::watch {
namespace {

// ---- refused, with line and key

struct Refusal {
    const char* text;
    std::size_t line;
    const char* key;
    const char* words;  // part of the problem's text
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamesLineAndKey) {
    ConfigProblem problem;
    EXPECT_FALSE(ParseWatchConfig(GetParam().text, problem));
    EXPECT_EQ(problem.line, GetParam().line);
    EXPECT_EQ(problem.key, GetParam().key);
    EXPECT_NE(problem.text.find(GetParam().words), std::string::npos) << problem.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refused,
    ::testing::Values(
        Refusal{"[targets]\naddresses = 10.1.2.1\n[intervals]\npresence = 0\n", 4,
                "[intervals] presence", "seconds from 1"},
        Refusal{"[targets]\naddresses = 10.1.2.1\n[intervals]\npresense = 60\n", 4,
                "[intervals] presense", "no such key"},
        Refusal{"[targets]\naddresses = 10.1.2.1 ROOM-201\n", 2, "[targets] addresses",
                "'ROOM-201' is neither"},
        Refusal{"[targets]\naddresses = 10.1.2.1\n[watch]\n", 3, "", "no section"},
        Refusal{"[targets]\naddresses = 10.1.2.1\naddresses = 10.1.2.2\n", 3,
                "[targets] addresses", "given twice"},
        Refusal{"[targets]\nall = yes\n[metrics]\naddress = localhost:9732\n", 4,
                "[metrics] address", "address and port"},
        Refusal{"[targets]\nall = yes\n[mail]\nrelay = relay.example.org\n", 4, "[mail] relay",
                "smtp://"},
        Refusal{"[targets]\nall = yes\n[mail]\nrelay = smtp://av:secret@relay:25\n", 4,
                "[mail] relay", "no user in the relay"},
        Refusal{"[targets]\nall = yes\n[mail]\nto = ops@example.org, a b@example.org\n", 4,
                "[mail] to", "no mail address"},
        Refusal{"[targets]\nall = maybe\n", 2, "[targets] all", "neither yes nor no"},
        Refusal{"[targets]\nall = yes\n[thresholds]\njobs = 0\n", 4, "[thresholds] jobs",
                "from 1 to 128"},
        Refusal{"[targets]\nall = yes\nno equals sign\n", 3, "", "is no KEY = VALUE line"},
        Refusal{"[intervals]\npresence = 60\n", 0, "", "no target"},
        Refusal{"[targets]\nall = yes\n[passwords]\nbook = a\nfile = b\n", 0, "", "one of"},
        Refusal{"[targets]\nall = yes\n[pjlink]\nbook = a\ncredential = b\n", 0, "",
                "[pjlink] takes one of"},
        Refusal{"[targets]\nall = yes\n[mail]\nrelay = smtp://127.0.0.1:25\n", 0, "",
                "needs from and to"}));

// ---- taken

TEST(WatchConfig, TakesEveryKeyAndKeepsDefaults) {
    ConfigProblem problem;
    const auto config = ParseWatchConfig(
        "; a site\n[targets]\naddresses = 10.1.2.10-40, 10.1.3.5\n[intervals]\nbackup = 3600\n"
        "[metrics]\naddress = 127.0.0.1:0\n[mail]\nrelay = smtp://127.0.0.1:2525\n"
        "security = starttls\nfrom = watch@example.org\nto = ops@example.org, av@example.org\n"
        "grace = 30\nlanguage = ko\n[thresholds]\nlamp-hours = 3000\n"
        "[pjlink]\ncredential = pjlink-book\n[backup]\ntemplate = /etc/lanterna/site.ini\n",
        problem);
    ASSERT_TRUE(config) << problem.Describe();
    EXPECT_EQ(config->targetWords, (std::vector<std::string>{"10.1.2.10-40", "10.1.3.5"}));
    EXPECT_EQ(config->presenceSeconds, 60u);
    EXPECT_EQ(config->healthSeconds, 300u);
    EXPECT_EQ(config->backupSeconds, 3600u);
    EXPECT_EQ(config->metricsHost, "127.0.0.1");
    EXPECT_EQ(config->metricsPort, 0);
    EXPECT_EQ(config->mail.security, MailSecurity::kStartTls);
    EXPECT_EQ(config->mail.to.size(), 2u);
    EXPECT_EQ(config->mail.graceSeconds, 30u);
    EXPECT_EQ(config->mail.language, "ko");
    EXPECT_EQ(config->lampHours, 3000u);
    EXPECT_EQ(config->pjlinkCredential, "pjlink-book");
    EXPECT_TRUE(config->passwordCredential.empty());
    EXPECT_EQ(config->templateFile, "/etc/lanterna/site.ini");
}

TEST(WatchConfig, MetricsOnLoopbackUnlessConfigured) {
    ConfigProblem problem;
    const auto config = ParseWatchConfig("[targets]\nall = yes\n", problem);
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->metrics);
    EXPECT_EQ(config->metricsHost, "127.0.0.1");
    EXPECT_EQ(config->metricsPort, kDefaultMetricsPort);
}

}  // namespace
}  // namespace lanterna::watch
