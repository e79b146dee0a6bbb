#include "platform/freedesktop/StartDetached.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <unistd.h>

namespace qs::freedesktop {
namespace {

// A script in the test's folder, executable or not.
std::string script(const QTemporaryDir& dir, const char* name, const std::string& body, bool executable) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\n" + body + "\n").c_str());
    f.close();
    if (executable) {
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    return path.toStdString();
}

TEST(StartDetached, StartsTheProgramInASessionOfItsOwn) {
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("out")).toStdString();
    // The program writes its session id; ours differs.
    const std::string program =
        script(dir, "p", "cut -d' ' -f6 /proc/$$/stat > '" + out + ".tmp' && mv '" + out + ".tmp' '" + out + "'", true);
    ASSERT_TRUE(StartDetached(program));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!QFile::exists(QString::fromStdString(out)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    QFile f(QString::fromStdString(out));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the program did not run";
    const long sid = f.readAll().trimmed().toLong();
    EXPECT_NE(sid, 0);
    EXPECT_NE(sid, static_cast<long>(getsid(0)));
}

TEST(StartDetached, WhatCannotRunIsRefused) {
    QTemporaryDir dir;
    const struct {
        const char* what;
        std::string program;
    } rows[] = {
        {"missing", dir.filePath(QStringLiteral("none")).toStdString()},
        {"not executable", script(dir, "plain", "true", false)},
        {"a folder", dir.path().toStdString()},
    };
    for (const auto& r : rows) {
        EXPECT_FALSE(StartDetached(r.program)) << r.what;
    }
}

} // namespace
} // namespace qs::freedesktop
