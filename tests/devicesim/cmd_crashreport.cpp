// The crash-report endpoint: accepts a minidump posted as a multipart form and
// records its fields for the tests.
//
//   cloud POST /crash/report   form fields "prod", "ver", file "upload_file_minidump"
//     ?status=S                refuses with HTTP status S (recorded, not accepted)
//     answer: "CrashID=bp-<n>" as text
//   control crash/reports      the posts so far: accepted, prod, ver, fields,
//                              fileName, contentType, size, sha256, userAgent
//   control crash/reports/clear            also restarts the report numbers
#include "handlers.h"

#include <openssl/evp.h>

#include <cstdio>
#include <mutex>

namespace sim {

namespace {

struct CrashReports {
    std::mutex mutex;
    Json::Value posts = Json::Value(Json::arrayValue);
    int accepted = 0;
};

CrashReports& reports()
{
    static CrashReports r;
    return r;
}

std::string sha256Hex(const std::string& data)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!EVP_Digest(data.data(), data.size(), md, &n, EVP_sha256(), nullptr))
        return std::string();
    std::string hex;
    char byte[3];
    for (unsigned int i = 0; i < n; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", md[i]);
        hex += byte;
    }
    return hex;
}

std::string field(const httplib::Request& req, const char* name)
{
    const auto it = req.files.find(name);
    return it == req.files.end() ? std::string() : it->second.content;
}

void report(Context& ctx)
{
    Json::Value post(Json::objectValue);
    post["prod"] = field(ctx.req, "prod");
    post["ver"] = field(ctx.req, "ver");
    Json::Value fields(Json::arrayValue);
    for (const auto& [name, part] : ctx.req.files)
        fields.append(name);
    post["fields"] = fields;
    const auto dump = ctx.req.files.find("upload_file_minidump");
    if (dump != ctx.req.files.end()) {
        post["fileName"] = dump->second.filename;
        post["contentType"] = dump->second.content_type;
        post["size"] = Json::Int64(dump->second.content.size());
        post["sha256"] = sha256Hex(dump->second.content);
    }
    post["userAgent"] = ctx.header("User-Agent");

    const std::string status = ctx.param("status");
    const bool refuse = !status.empty() || dump == ctx.req.files.end();
    post["accepted"] = !refuse;
    int id = 0;
    {
        CrashReports& r = reports();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.posts.append(post);
        if (!refuse)
            id = ++r.accepted;
    }
    if (refuse) {
        ctx.res.status = status.empty() ? 400 : std::atoi(status.c_str());
        ctx.res.set_content("report refused", "text/plain");
        return;
    }
    ctx.res.status = 200;
    ctx.res.set_content("CrashID=bp-" + std::to_string(id), "text/plain");
}

} // namespace

void registerCrashReportCommands(Registry& r)
{
    r.cloud("/crash/report", "", report);
    r.control("crash/reports", [](Context& ctx) {
        CrashReports& reps = reports();
        std::lock_guard<std::mutex> lock(reps.mutex);
        ctx.ok(reps.posts);
    });
    r.control("crash/reports/clear", [](Context& ctx) {
        CrashReports& reps = reports();
        std::lock_guard<std::mutex> lock(reps.mutex);
        reps.posts = Json::Value(Json::arrayValue);
        reps.accepted = 0;
        ctx.ok();
    });
}

} // namespace sim
