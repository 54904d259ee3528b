// A record that views a row held elsewhere reads like one that owns its values; copying or
// resizing it never touches the viewed row.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "algcore/Record.h"

TEST(Record, AViewReadsTheRowAndCopiesOwnTheirValues) {
    std::vector<double> row{1.0, 2.0, 3.0};
    Record view;
    view.View(row.data(), row.size());
    EXPECT_EQ(view.Data(), row.data());
    EXPECT_EQ(view.Size(), 3u);
    EXPECT_EQ(view[2], 3.0);

    Record copy(view);
    Record assigned;
    assigned = view;
    Record source(view);
    Record moved(std::move(source));
    for (Record* owner : {&copy, &assigned, &moved}) {
        EXPECT_NE(owner->Data(), row.data());
        (*owner)[0] = 9.0;
        EXPECT_EQ(row[0], 1.0);
        EXPECT_EQ((*owner)[1], 2.0);
    }

    Record movedView(std::move(view));
    EXPECT_EQ(movedView.Data(), row.data());
    EXPECT_EQ(view.Size(), 0u);

    movedView.Resize(4);
    EXPECT_NE(movedView.Data(), row.data());
    EXPECT_EQ(movedView[1], 2.0);
    EXPECT_EQ(row.size(), 3u);

    // Back to owning after being a view: the record's own storage is used again.
    Record reused(2, 0.5);
    reused.View(row.data(), row.size());
    reused.Assign(row.data(), 2);
    EXPECT_NE(reused.Data(), row.data());
    EXPECT_EQ(reused.Size(), 2u);
    std::swap(reused, movedView);
    EXPECT_EQ(reused.Size(), 4u);
    EXPECT_EQ(movedView[0], 1.0);
}
