// The JVM tests' main: the VM starts before the first test runs (not while CTest only lists them), and
// a Java exception seen by the helpers fails the running test.
#include <gtest/gtest.h>

#include "jvm/JvmSupport.h"

namespace {

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        game::jvmtest::SetFailureReporter([](const std::string& what) { ADD_FAILURE() << what; });
        game::jvmtest::Vm(/*checkJni=*/true);
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);
    return RUN_ALL_TESTS();
}
