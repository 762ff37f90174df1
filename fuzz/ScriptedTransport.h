#pragma once
// A transport for the fuzz entries of the program's side of a link: every
// read hands on the next piece of a script cut from the fuzz input, built
// against the request last written, so that answers can match it (a
// sequence number the input cannot know) and still be anything. When the
// script is used up the line hangs up, so every exchange ends at once and
// no wait passes on the clock.
//
// A piece is one kind byte and what follows it:
//   0 raw:     length n, then n bytes as they come
//   1 echo:    length n: the first n bytes of the request (all of it when n
//              is larger)
//   2 answer:  the link's answer to the request, as the entry builds it
//              from the bytes that follow (the entry's callback)
//   3 silence: the read times out (no time passes)
#include "platform/vcom/Transport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace fuzzsupport {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() << 8 | Byte()); }
    std::vector<uint8_t> Take(size_t n)
    {
        n = std::min(n, size_ - std::min(at_, size_));
        std::vector<uint8_t> bytes(data_ + at_, data_ + at_ + n);
        at_ += n;
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class ScriptedTransport : public vcom::Transport {
public:
    // Builds the answer to the request from the input.
    using AnswerMaker = std::function<std::vector<uint8_t>(std::span<const uint8_t> request, FuzzInput& input)>;

    ScriptedTransport(FuzzInput& input, AnswerMaker answer) : input_(input), answer_(std::move(answer)) {}

    vcom::TransportError Open(uint32_t baud, const serial::SerialSettings&) override
    {
        baud_ = baud;
        open_ = true;
        return vcom::TransportError::Ok;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    vcom::TransportError SetBaud(uint32_t baud) override
    {
        baud_ = baud;
        return vcom::TransportError::Ok;
    }
    uint32_t Baud() const override { return open_ ? baud_ : 0; }
    vcom::TransportError Write(std::span<const uint8_t> bytes, int) override
    {
        if (!open_ || input_.Empty())
            return vcom::TransportError::Closed;
        request_.assign(bytes.begin(), bytes.end());
        ++writes;
        return vcom::TransportError::Ok;
    }
    vcom::TransportRead Read(std::span<uint8_t> buffer, int) override
    {
        vcom::TransportRead result;
        if (pending_.empty()) {
            if (!open_ || input_.Empty()) {
                result.error = vcom::TransportError::Closed;
                return result;
            }
            switch (input_.Byte() % 4) {
            case 0: pending_ = input_.Take(input_.Byte()); break;
            case 1: {
                size_t n = std::min<size_t>(input_.Byte(), request_.size());
                pending_.assign(request_.begin(), request_.begin() + static_cast<std::ptrdiff_t>(n));
                break;
            }
            case 2: pending_ = answer_(request_, input_); break;
            default: result.error = vcom::TransportError::Timeout; return result;
            }
            if (pending_.empty()) {
                result.error = vcom::TransportError::Timeout;
                return result;
            }
        }
        // Handed on in pieces as large as the reader's buffer.
        size_t n = std::min(buffer.size(), pending_.size());
        std::copy(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n), buffer.begin());
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        result.count = n;
        return result;
    }
    vcom::TransportError FlushInput() override
    {
        pending_.clear();
        return vcom::TransportError::Ok;
    }
    std::string Describe() const override { return "fuzz"; }
    std::string LastErrorText() const override { return {}; }

    size_t writes = 0;

private:
    FuzzInput& input_;
    AnswerMaker answer_;
    uint32_t baud_ = 0;
    bool open_ = false;
    std::vector<uint8_t> request_;
    std::vector<uint8_t> pending_;
};

}  // namespace fuzzsupport
