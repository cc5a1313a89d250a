#pragma once

#include "platform/status.h"

#include <gtest/gtest.h>

namespace kestrane {

// ASSERT_TRUE(succeeded(x)) fails with x's message when x is a failure.
inline ::testing::AssertionResult succeeded(const Status& status) {
    if (status) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << status.message().toStdString();
}

template <typename T>
::testing::AssertionResult succeeded(const Result<T>& result) {
    return succeeded(result.status());
}

}  // namespace kestrane
