/*
 * Collects characters one by one in a vector that grows as needed.
 */
#pragma once
#include <vector>

class Buffer {
public:
    void Append(char c) { bytes_.push_back(c); }
private:
    std::vector<char> bytes_;
};
