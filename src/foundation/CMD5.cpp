/*
 * Computes MD5 through OpenSSL, with all state in the caller's context: MD5Init, then the
 * MD5Update calls, then MD5Final. A failure stays in failed until the next MD5Init.
 */
#include "foundation/CMD5.h"

#include <openssl/evp.h>

#include <cstring>

void CMD5::MD5_CTX::EngineFree::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

void CMD5::MD5Init(MD5_CTX* context)
{
    // A reused context keeps its engine, which EVP_DigestInit_ex starts afresh.
    if (!context->engine)
        context->engine.reset(EVP_MD_CTX_new());
    std::memset(context->digest, 0, sizeof context->digest);
    context->failed = !context->engine || EVP_DigestInit_ex(context->engine.get(), EVP_md5(), nullptr) != 1;
}

void CMD5::MD5Update(MD5_CTX* context, const void* bytes, quint32 count)
{
    if (context->failed || !context->engine || count == 0)
        return;
    if (EVP_DigestUpdate(context->engine.get(), bytes, count) != 1)
        context->failed = true;
}

void CMD5::MD5Final(MD5_CTX* context)
{
    unsigned int length = 0;
    if (context->failed || !context->engine
        || EVP_DigestFinal_ex(context->engine.get(), context->digest, &length) != 1 || length != 16) {
        context->failed = true;
        // Clears whatever was written, so a failed run leaves no partial digest.
        std::memset(context->digest, 0, sizeof context->digest);
    }
}
