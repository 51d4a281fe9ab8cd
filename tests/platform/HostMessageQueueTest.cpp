/*
 * Exercises a queue of named messages that can be filled from several threads and emptied in one
 * place. Enqueue stores an object name, a method name and a payload; Drain hands the whole backlog
 * to the caller, while Deliver passes the messages to a callback whose boolean result says whether
 * a receiver took them. Both keep the order of arrival and leave behind nothing that was queued
 * before they started.
 */
#include "platform/host/HostMessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

TEST(HostMessageQueueTest, DrainTakesEverythingOldestFirst) {
    HostMessageQueue queue;
    queue.Enqueue("AdManager", "OnRewarded", "{\"amount\":50}");
    queue.Enqueue("Shop", "OnPurchase", "");
    queue.Enqueue("AdManager", "OnClosed", "等级");
    EXPECT_EQ(queue.Pending(), 3u);

    std::vector<HostMessage> taken = queue.Drain();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].objectName, "AdManager");
    EXPECT_EQ(taken[0].methodName, "OnRewarded");
    EXPECT_EQ(taken[0].payload, "{\"amount\":50}");
    EXPECT_EQ(taken[1].methodName, "OnPurchase");
    EXPECT_EQ(taken[2].payload, "等级");
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_TRUE(queue.Drain().empty());
}

TEST(HostMessageQueueTest, DeliverDropsUnknownReceiversWithOneErrorEach) {
    HostMessageQueue queue;
    queue.Enqueue("Player", "OnRevive", "1");
    queue.Enqueue("Ghost", "OnHit", "2");
    queue.Enqueue("Player", "OnRevive", "3");
    std::vector<std::string> seen;
    LogCapture log;
    // The callback also sees the Ghost message, but its false result keeps that message out of the
    // returned count.
    size_t delivered = queue.Deliver([&](const HostMessage& m) {
        seen.push_back(m.payload);
        return m.objectName == "Player";
    });
    EXPECT_EQ(delivered, 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "host message for unknown receiver Ghost.OnHit dropped");
}

TEST(HostMessageQueueTest, MessagesEnqueuedDuringDeliveryWaitForTheNextDelivery) {
    HostMessageQueue queue;
    queue.Enqueue("Bridge", "Ping", "");
    // A pass covers what was queued when it began, so a callback that enqueues again cannot keep
    // Deliver running forever.
    size_t first = queue.Deliver([&](const HostMessage&) {
        queue.Enqueue("Bridge", "Ping", "again");  // must not deadlock or be delivered in this pass
        return true;
    });
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(queue.Pending(), 1u);
}

TEST(HostMessageQueueTest, ConcurrentProducersAreDeliveredOnceEachInProducerOrder) {
    constexpr int kProducers = 8, kPerProducer = 1000;
    HostMessageQueue queue;
    // Holds the producers back until all threads exist, so that their enqueues overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerProducer; ++i) {
                queue.Enqueue("Producer" + std::to_string(p), "OnEvent", std::to_string(i));
            }
        });
    }

    // Order is tracked per producer, because the interleaving between producers is left open.
    std::vector<int> next(kProducers, 0);
    int total = 0, failures = 0;
    auto dispatch = [&](const HostMessage& m) {
        // "Producer" has eight letters, so "Producer5" gives 5.
        int p = std::stoi(m.objectName.substr(8));
        if (std::stoi(m.payload) != next[p]++) ++failures;  // a gap, duplicate or reordering
        ++total;
        return true;
    };
    go = true;
    while (total < kProducers * kPerProducer) {
        queue.Deliver(dispatch);
        std::this_thread::yield();
    }
    for (auto& thread : producers) thread.join();
    // One more pass after the joins would push total past 8000 if a message were still queued
    // twice.
    queue.Deliver(dispatch);

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(total, kProducers * kPerProducer);
    for (int p = 0; p < kProducers; ++p) EXPECT_EQ(next[p], kPerProducer) << "producer " << p;
}

}  // namespace
}  // namespace platform
