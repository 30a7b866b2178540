#pragma once
// A look at a Vorbis stream's setup headers before libvorbis decodes any of
// it: libvorbis 1.3.7 accepts codebooks that it later cannot decode with (a
// dimension of 0, or codeword lengths that do not make a complete prefix
// code, make its decoding divide by zero), so such streams are refused here
// first. Encoders write complete codes; a book with one used entry is the
// one exception the format allows.

#include <cstdint>
#include <string>

class cStream;

// Checks the codebooks of one setup header packet (type 5). False, with the
// reason, for a codebook of dimension 0 or with an incomplete code. A
// packet that is not a setup header, or that ends early, passes: libvorbis
// refuses those itself.
bool CheckVorbisSetupPacket(const uint8_t* packet, long bytes, std::string& why);

// Reads the stream from its current position to its end and checks the
// setup header of every Vorbis logical stream in it (each link of a chained
// file has its own). The page structure must be whole too: a damaged page,
// bytes between pages, a page of a stream that never began or a gap in a
// stream's page numbers is refused, since libogg's and libvorbisfile's
// recovery from such damage is where hostile files break them (a file cut
// short inside its last page passes). The stream is put back where it was.
bool CheckVorbisSetupHeaders(cStream& stream, std::string& why);
