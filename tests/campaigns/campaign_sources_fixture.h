#pragma once

#include "store/data_sources.h"
#include "store/recordset.h"
#include "store/store_fixture.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

namespace kestrane::campaigns::testing {

// A new BDD.MDB whose rows a test adds, then opened through the data sources
// as the main window opens them.
class CampaignSourcesFixture : public store::testing::StoreFixture {
protected:
    // Opens the data sources on the database; the fixture's own connection
    // is closed, as they open their own shared one.
    void openSources() {
        db_.reset();
        ASSERT_TRUE(succeeded(sources_.open_bdd(dir_.path(), [] { return Status::success(); })));
    }

    // The rows the data source `id` holds; -1, failing the test, when it has
    // no recordset or cannot count them.
    qint64 rowCount(store::SourceId id) {
        store::Recordset* recordset = sources_.get(id).recordset();
        if (!recordset) {
            ADD_FAILURE() << "no recordset";
            return -1;
        }
        const Result<qint64> count = recordset->recordCount();
        EXPECT_TRUE(succeeded(count));
        return count ? *count : -1;
    }

    store::DataSources sources_;
};

}  // namespace kestrane::campaigns::testing
