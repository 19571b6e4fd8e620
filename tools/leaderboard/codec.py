"""The game's side of the wire: the 5-bit text codec and the result message.

Standard library only, so test scripts on any Python can import it.
"""

ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
SYMBOL = {c: v for v, c in enumerate(ALPHABET)}
PROGRAM = "Zarkovex"
SCRIPT = "/cgi/version.pl"
MAX_ENCODED = 4096
MAX_NAME = 64
MAX_ADD = 256


def encode_text(data: bytes) -> str:
    """Bytes to symbols, as the game encodes: 8 bits a byte, zero bits in front to a multiple of 5."""
    bits = "".join(format(b, "08b") for b in data)
    bits = "0" * (-len(bits) % 5) + bits
    return "".join(ALPHABET[int(bits[i:i + 5], 2)] for i in range(0, len(bits), 5))


def decode_line(line: str) -> bytes:
    """Symbols to bytes; characters outside the alphabet count for nothing."""
    bits = "".join(format(SYMBOL[c], "05b") for c in line if c in SYMBOL)
    bits = "0" * (-len(bits) % 8) + bits
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def result_message(name: bytes, score: int, token: str, add: bytes = b"") -> str:
    """The encoded message the game sends for a result (tests and benchmarks)."""
    text = (b"type=0|name=" + name + b"|score=" + str(score).encode() + b"|key=X|p="
            + token.encode() + b"|add=" + add + b"|z=")
    return encode_text(text + b"0" * (-len(text) % 5))


def parse_message(message: bytes):
    """The fields of a result message ("type=0|name=...|score=...|..."), or None."""
    fields = {}
    for part in message.split(b"|"):
        key, sep, value = part.partition(b"=")
        if not sep:
            return None
        name = key.decode("ascii", "replace")
        if name in fields:
            return None
        fields[name] = value
    for key in ("type", "name", "score", "key", "p", "add", "z"):
        if key not in fields:
            return None
    if fields["type"] != b"0" or fields["key"] != b"X" or fields["z"].strip(b"0"):
        return None
    score = fields["score"]
    if not score or len(score) > 10 or not score.isdigit() or int(score) > 2**31 - 1:
        return None
    name = fields["name"].rstrip(b"%")
    add = fields["add"].rstrip(b"%")
    if not name or len(name) > MAX_NAME or len(add) > MAX_ADD:
        return None
    return {
        "name": name.decode("cp1251", "replace"),
        "score": int(score),
        "add": add.decode("cp1251", "replace"),
        "token": fields["p"].decode("ascii", "replace"),
    }
