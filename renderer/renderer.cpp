// The scanline renderer (being written).
namespace ruvo {}
