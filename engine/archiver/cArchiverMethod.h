#pragma once
// One compression method: turns a whole stream into its stored form and back.
// Methods are registered with cArchiver under their name, which pack files
// record beside every compressed block.

class cStream;
class cMemoryStream;

class cArchiverMethod {
public:
    // The name the method is registered and recorded under.
    virtual const char* GetName() = 0;
    virtual ~cArchiverMethod() = default;
    // The whole of in, from its start, appended to out in the stored form.
    virtual bool Compress(cStream& in, cMemoryStream& out) = 0;
    // The reverse of Compress. On failure out may hold partial bytes; callers
    // give it a scratch stream.
    virtual bool Uncompress(cStream& in, cMemoryStream& out) = 0;
};
