/*
 * Pins down the rules of the item tree in memory, with no files or scene involved. AddData writes
 * one dotted key, AddDataItem merges a whole item, DeleteDataItem removes one, and the getDataItem
 * family resolves keys to pointers into the tree. Most checks compare the Dump text, which shows
 * order, nesting, values and info at once. The last test guards the lifetime of those pointers,
 * which callers keep while the tree grows.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/SaveFixture.h"

namespace Vantor {
namespace {

using testing::Account;
using testing::Dump;
using Item = DataManager::DataItem;

TEST(DataManagerTree, WritesMergesAndDeletesByTheRules) {
    struct Case {
        const char* name;
        std::function<void(DataManager&)> run;
        const char* tree;
    };
    // Each case runs on a fresh store, and the expected text is the complete tree, so an extra or
    // misplaced item fails the case as well.
    const Case cases[] = {
        {"a write into an empty store creates the group",
         [](DataManager& s) { s.AddData("Account.Money", "5"); }, "Account{Money=5}"},
        {"an existing key keeps its place; value and info are replaced, info cleared when omitted",
         [](DataManager& s) {
             // Money is written twice and stays ahead of Level. The second call passes no info, so
             // "note" is gone, while Level keeps its own "kept".
             s.AddData("Account.Money", "5", "note");
             s.AddData("Account.Level", "1", "kept");
             s.AddData("Account.Money", "6");
         },
         "Account{Money=6,Level=1(kept)}"},
        {"new keys are appended in first-write order",
         [](DataManager& s) {
             s.AddData("Account.B", "1");
             s.AddData("Account.A", "2");
             s.AddData("Other.C", "3");
             // Account.C joins the first group although Other was created in between. Its empty
             // value still makes an item, printed as "C=".
             s.AddData("Account.C", "");
         },
         "Account{B=1,A=2,C=},Other{C=3}"},
        {"a key without a dot is a top-level value", [](DataManager& s) { s.AddData("Flat", "x"); },
         "Flat=x"},
        {"a deeper key creates every missing group", [](DataManager& s) { s.AddData("A.B.C", "1"); },
         "A{B{C=1}}"},
        {"merging a file overwrites values, keeps memory-only keys and appends file-only keys",
         [](DataManager& s) {
             s.AddData("Account.Money", "1");
             s.AddData("Account.Local", "L");
             s.AddDataItem(Account({{"Money", "9"}, {"Level", "3"}}), s.mData);
         },
         "Account{Money=9,Local=L,Level=3}"},
        {"merging a group into a value item makes it a group",
         [](DataManager& s) {
             // Account begins as a plain value. The merge must set its group flag, otherwise Dump
             // would print "Account=" and hide the new child.
             s.AddData("Account", "v");
             s.AddDataItem(Account({{"Money", "9"}}), s.mData);
         },
         "Account{Money=9}"},
        {"merging a value item keeps the children it does not carry",
         [](DataManager& s) {
             s.AddData("Account.Money", "1");
             // The constructor leaves the group flag off, so this is a value item even with a
             // child attached. The merge ignores that child and leaves the existing group with
             // Money in it.
             Item value("Account", "", "");
             value.mItemList.emplace_back("Ignored", "x", "");
             s.AddDataItem(value, s.mData);
         },
         "Account{Money=1}"},
        {"deleting removes that very item, not an equal one",
         [](DataManager& s) {
             s.AddData("Account.Money", "1");
             s.AddData("Account.Level", "2");
             Item* account = s.getDataItemDeep("Account");
             // The twin has the same key and value but another address. Deletion goes by address,
             // so passing the twin removes nothing.
             Item twin("Money", "1", "");
             s.DeleteDataItem(&twin, account);
             // Without a parent there is no list to remove from, so Level stays. Only the next
             // call, with both the item and its parent, deletes anything.
             s.DeleteDataItem(s.getDataItemDeep("Account.Level"), nullptr);
             s.DeleteDataItem(s.getDataItemDeep("Account.Money"), account);
         },
         "Account{Level=2}"},
    };
    for (const auto& c : cases) {
        DataManager store;
        c.run(store);
        EXPECT_EQ(Dump(store.mData), c.tree) << c.name;
    }
}

TEST(DataManagerTree, LookupsResolveOnlyWhatWasWritten) {
    DataManager store;
    store.AddData("Account.Money", "5");
    Item* money = store.getDataItemDeep("Account.Money");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->mValue, "5");
    EXPECT_FALSE(money->mIsDataGroup);
    ASSERT_NE(store.getDataItemDeep("Account"), nullptr);
    EXPECT_TRUE(store.getDataItemDeep("Account")->mIsDataGroup);

    // These are, in turn, a missing leaf, a leaf without its group, an unknown group, a step below
    // a value, wrong case, an empty key, and a dot at the end or the start. None may fall back to
    // a near match.
    for (const char* missing : {"Account.Level", "Money", "Other.Money", "Account.Money.X", "account.money",
                                "", "Account.", ".Account"})
        EXPECT_EQ(store.getDataItemDeep(missing), nullptr) << missing;
    EXPECT_EQ(Dump(store.mData), "Account{Money=5}");  // lookups create nothing

    // A null list or parent gives a null result. getDataItem searches a list and getDataItemInList
    // the children of an item; both return the same pointer as the dotted lookup, not a copy.
    EXPECT_EQ(store.getDataItem("Account", nullptr), nullptr);
    EXPECT_EQ(store.getDataItem("Account", &store.mData), store.getDataItemDeep("Account"));
    EXPECT_EQ(store.getDataItemInList("Money", nullptr), nullptr);
    EXPECT_EQ(store.getDataItemInList("Money", store.getDataItemDeep("Account")), money);
}

TEST(DataManagerTree, ResolutionDescendsWhateverTheGroupFlagSays) {
    DataManager store;
    Item value("Account", "", "");
    value.mItemList.emplace_back("Money", "7", "");
    store.mData.push_back(value);  // a value item with children, as a hand-made file could hold
    ASSERT_NE(store.getDataItemDeep("Account.Money"), nullptr);
    EXPECT_EQ(store.getDataItemDeep("Account.Money")->mValue, "7");
}

TEST(DataManagerTree, LookedUpItemsStayValidWhileOthersAreAdded) {
    DataManager store;
    store.AddData("Account.Money", "1");
    Item* money = store.getDataItemDeep("Account.Money");
    // A hundred appends would make a std::vector move its elements and leave the pointer dangling.
    // The list type must therefore keep elements in place when it grows, and replacing it with a
    // plain vector of items would break this test.
    for (int i = 0; i < 100; ++i)
        store.AddData("Account.Key" + std::to_string(i), "v");
    store.AddDataItem(Account({{"Extra", "1"}}), store.mData);
    // Writing through the old pointer and reading by a new lookup proves that both reach the same
    // item.
    money->mValue = "2";  // still the item in the tree
    EXPECT_EQ(store.getDataItemDeep("Account.Money")->mValue, "2");
}

}  // namespace
}  // namespace Vantor
