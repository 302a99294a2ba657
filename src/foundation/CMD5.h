#pragma once

#include <QtGlobal>

#include <memory>

struct evp_md_ctx_st;

// MD5 (RFC 1321) over a context that the caller owns; used for the digest the
// order PDF carries. The arithmetic is OpenSSL's. CMD5 itself holds nothing.
class CMD5 {
public:
    struct MD5_CTX {
        struct EngineFree {
            void operator()(evp_md_ctx_st* ctx) const;
        };
        std::unique_ptr<evp_md_ctx_st, EngineFree> engine;
        bool failed = false;
        // Written by MD5Final; all zeros when the digest could not be computed.
        unsigned char digest[16] = {};
    };

    static void MD5Init(MD5_CTX* context);
    static void MD5Update(MD5_CTX* context, const void* bytes, quint32 count);
    static void MD5Final(MD5_CTX* context);
};
