/*
 * Opens the C library by name, calls a function looked up in it, and checks that a failed lookup
 * or a failed open leaves the requested name in Error().
 */
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

using eng::SharedLibrary;

TEST(SharedLibraryTest, FindsFunctionsOfAnOpenLibraryAndSaysWhyOtherwise) {
    SharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.IsOpen()) << libc.Error();
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(libc.Find(length, "strlen"));
    EXPECT_EQ(length("four"), 4u);

    void (*missing)() = nullptr;
    EXPECT_FALSE(libc.Find(missing, "no_such_function_here"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(libc.Error().find("no_such_function_here"), std::string::npos) << libc.Error();

    SharedLibrary absent("libmindloom-absent.so.9");
    EXPECT_FALSE(absent.IsOpen());
    EXPECT_NE(absent.Error().find("libmindloom-absent.so.9"), std::string::npos) << absent.Error();
    // The name is a real one, found above, so false here comes from the library not being open.
    EXPECT_FALSE(absent.Find(missing, "strlen"));
}
