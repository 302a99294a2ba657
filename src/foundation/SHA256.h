#pragma once

#include <QtGlobal>

#include <memory>

struct evp_md_ctx_st;

// One running SHA-256 digest: created, fed and finished once. The arithmetic is
// OpenSSL's; this class only keeps the stream interface the file formats use.
class SHA256 {
public:
    static constexpr int kDigestLength = 32;

    SHA256();
    ~SHA256();
    SHA256(const SHA256&) = delete;
    SHA256& operator=(const SHA256&) = delete;

    // Adds count bytes to the message.
    void Push(const void* bytes, quint32 count);
    // Pads the message and writes the 32-byte digest to out. Later calls write
    // the same digest again; bytes pushed after the first call are ignored.
    void Final(unsigned char* out);
    // False when the digest engine failed; Final then wrote zeros.
    bool isValid() const { return !m_failed; }

private:
    struct CtxFree {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, CtxFree> m_ctx;
    bool m_finished = false;
    bool m_failed = false;
    unsigned char m_digest[kDigestLength] = {};
};
