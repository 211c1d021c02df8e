#pragma once
// A window's read as it comes, held after its first slice as a long one is, and let go when the
// test says so; the slices counted.
#include "Interleaving.h"
#include "common/QueryFrame.h"

#include <QApplication>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

struct HeldRead {
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    std::atomic<int> slices{0};
    RowsAsTheyCome& read;
    explicit HeldRead(RowsAsTheyCome& r) : read(r) {
        r.afterSlice = [this, &r](int n) {
            slices = n;
            std::unique_lock lock(m);
            while (n == 1 && !go && !r.stopping()) cv.wait_for(lock, std::chrono::milliseconds(1));
        };
    }
    // The first slice handed to the window, and taken by it.
    void firstIn() {
        const bool came = WaitUntil([this] {
            if (slices >= 1) return true;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            return false;
        });
        if (!came) ADD_FAILURE() << "the read's first slice never came";
        QApplication::processEvents();
    }
    ~HeldRead() {
        // The hook refers to this: nothing reads on with it.
        read.stop();
        read.afterSlice = {};
    }
    void letGo() {
        {
            std::lock_guard lock(m);
            go = true;
        }
        cv.notify_all();
    }
};
