// SPDX-License-Identifier: MIT
// Job bodies as clients send them: each kind with its fields, and everything that is no job.

#include "tools/service/JobRequest.h"

#include <gtest/gtest.h>

namespace vaskor::service {
namespace {

// Feeds request bodies to DecodeJobRequest and compares the outcome, either a JobRequest or a
// Problem, with tables of cases. This helper builds the expected content with defaults for what a
// body leaves out, so each row names only the fields it is about. The last test goes the other
// way, writing options as JSON and reading them back.
JobContent content(JobKind kind, std::string data = "", bool summary = false, bool partial = false,
                   TextFormat format = {}) {
    return {kind, std::move(data), summary, partial, format};
}

TEST(JobRequest, EachKindWithItsFields) {
    struct Case {
        const char* body;
        JobContent content;
        int copies;
    };
    // A body without copies means 1. Fields called data arrive in base64 and are kept decoded:
    // "G0A=" becomes the two bytes 1B 40, ESC @.
    const Case cases[] = {
        {R"({"kind":"text","text":"Olá\n"})", content(JobKind::Text, "Olá\n"), 1},
        {R"({"kind":"text","text":"x","table":437,"bold":true,"underline":true,"expanded":true})",
         content(JobKind::Text, "x", false, false, {437, true, true, true}), 1},
        {R"({"kind":"nfce","xml":"<nfeProc/>","summary":true,"copies":2})",
         content(JobKind::Nfce, "<nfeProc/>", true), 2},
        {R"({"kind":"sat","xml":"<CFe/>"})", content(JobKind::Sat, "<CFe/>"), 1},
        {R"({"kind":"image","data":"iVBORw=="})", content(JobKind::Image, "\x89PNG"), 1},
        {R"({"kind":"raw","data":"G0A="})", content(JobKind::Raw, "\x1B@"), 1},
        {R"({"kind":"drawer"})", content(JobKind::Drawer), 1},
        {R"({"kind":"cut","partial":true})", content(JobKind::Cut, "", false, true), 1},
        {R"({"kind":"receiptline","document":"^^Recibo"})",
         content(JobKind::ReceiptLine, "^^Recibo"), 1},
    };
    for (const Case& c : cases) {
        const Checked<JobRequest> decoded = DecodeJobRequest(c.body);
        // Must stop the test on a problem, because std::get on the wrong alternative throws and
        // would hide which body failed.
        ASSERT_FALSE(ProblemOf(decoded)) << c.body << ": " << ProblemOf(decoded)->detail;
        EXPECT_EQ(std::get<JobRequest>(decoded).content, c.content) << c.body;
        EXPECT_EQ(std::get<JobRequest>(decoded).copies, c.copies) << c.body;
    }
    const Checked<JobRequest> expiring = DecodeJobRequest(R"({"kind":"cut","expiresIn":30})");
    EXPECT_EQ(std::get<JobRequest>(expiring).expiresInSeconds, 30);
}

TEST(JobRequest, WhatIsNoJobIsAProblemThatSaysWhy) {
    struct Case {
        // A std::string, not a pointer like its neighbour, because the last case is put together
        // at run time.
        std::string body;
        int status;
        const char* says;
    };
    // 400 is for bodies that cannot be read as JSON, 422 for JSON that is no valid job. The copies
    // 0 and 11 lie outside the range. In the case with "x" the complaint is about nested objects
    // and not about an unknown field, so depth is judged before names; the 100000 brackets get the
    // same answer instead of exhausting the stack.
    const Case cases[] = {
        {"", 400, "JSON"},
        {"{\"kind\":", 400, "JSON"},
        {"{\"kind\":\"text\",\"text\":\"\xFF\"}", 400, "JSON"}, // not UTF-8
        {"[]", 422, "objeto"},
        {"{}", 422, "'kind'"},
        {R"({"kind":7})", 422, "'kind'"},
        {R"({"kind":"fax"})", 422, "desconhecido 'fax'"},
        {R"({"kind":"text"})", 422, "falta o campo 'text'"},
        {R"({"kind":"text","text":1})", 422, "'text' deve ser texto"},
        {R"({"kind":"text","text":"a","colour":"red"})", 422, "campo desconhecido 'colour'"},
        {R"({"kind":"cut","partial":"yes"})", 422, "'partial' deve ser true ou false"},
        {R"({"kind":"raw","data":"não base64"})", 422, "base64"},
        {R"({"kind":"image"})", 422, "'data'"},
        {R"({"kind":"drawer","copies":0})", 422, "'copies'"},
        {R"({"kind":"drawer","copies":11})", 422, "'copies'"},
        {R"({"kind":"drawer","copies":1.5})", 422, "'copies'"},
        {R"({"kind":"drawer","expiresIn":-1})", 422, "'expiresIn'"},
        {R"({"kind":"text","text":"a","x":{"y":{"z":{"w":[1]}}}})", 422, "objetos"},
        {std::string(100000, '[') + std::string(100000, ']'), 422, "objetos"},
    };
    for (const Case& c : cases) {
        const Checked<JobRequest> decoded = DecodeJobRequest(c.body);
        const Problem* problem = ProblemOf(decoded);
        // Only the first 80 characters are shown, or the case of 200000 brackets would flood the
        // output.
        ASSERT_TRUE(problem) << c.body.substr(0, 80);
        EXPECT_EQ(problem->status, c.status) << c.body.substr(0, 80);
        EXPECT_NE(problem->detail.find(c.says), std::string::npos)
            << c.body.substr(0, 80) << ": " << problem->detail;
    }
}

TEST(JobRequest, OptionsKeptByTheQueueComeBackAsTheyWere) {
    // Kind and empty data are the same on both sides from the start, so the comparison rests on
    // the options alone. The false among the true values shows up a mix-up with underline.
    const JobContent options = content(JobKind::Text, "", true, true, {860, true, false, true});
    JobContent read = content(JobKind::Text);
    ReadOptionsJson(OptionsJson(options), read);
    EXPECT_EQ(read, options);
}

} // namespace
} // namespace vaskor::service
