/*
 * Streams a message through an OpenSSL digest context and keeps the result in m_digest. A failure
 * at any step sticks in m_failed, so later pushes do nothing and the digest comes out as zeros.
 */
#include "foundation/SHA256.h"

#include <openssl/evp.h>

#include <cstring>

void SHA256::CtxFree::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

SHA256::SHA256()
    : m_ctx(EVP_MD_CTX_new())
{
    // The null test comes first, so a failed allocation never reaches the init call.
    m_failed = !m_ctx || EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) != 1;
}

SHA256::~SHA256() = default;

void SHA256::Push(const void* bytes, quint32 count)
{
    if (m_finished || m_failed || count == 0)
        return;
    if (EVP_DigestUpdate(m_ctx.get(), bytes, count) != 1)
        m_failed = true;
}

void SHA256::Final(unsigned char* out)
{
    if (!m_finished) {
        // Set before finalising, because the context can be finalised only once; repeated calls
        // just copy m_digest.
        m_finished = true;
        unsigned int length = 0;
        if (m_failed || EVP_DigestFinal_ex(m_ctx.get(), m_digest, &length) != 1 || length != kDigestLength) {
            // A digest that matches nothing, rather than one that might match by chance.
            m_failed = true;
            std::memset(m_digest, 0, sizeof m_digest);
        }
    }
    std::memcpy(out, m_digest, sizeof m_digest);
}
