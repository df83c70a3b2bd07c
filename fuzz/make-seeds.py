#!/usr/bin/env python3
"""Writes the large seed files into the folder given: inputs that once crashed
or hung the readers, and their near relatives, too large to keep in git."""
import os
import sys

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)

def write(name, text):
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)

open_root, close_root = '<Trevix version="3.2.2">', "</Trevix>"
deep = "<a>" * 30000 + "</a>" * 30000

# Nesting hidden from a scan that ends a comment or PI right after "<!" or "<?".
write("hidden-comment.xml", open_root + "<!--> " + "</a>" * 30000 + " -->" + deep + close_root)
write("hidden-pi.xml", open_root + "<?> " + "</a>" * 30000 + " ?>" + deep + close_root)
write("hidden-cdata.xml", open_root + "<![CDATA[ ]]" + "</a>" * 30000 + " ]]>" + deep + close_root)

# Distinct attribute names, on one element and spread over many.
write("distinct-names.xml", open_root + "<s " + " ".join('n%d="1"' % i for i in range(100000)) + "/>" + close_root)
write("distinct-names-spread.xml",
      open_root + "".join('<s n%d="1"/>' % i for i in range(80000)) + close_root)

# Unknown entities without a closing ';', each searched to the end of the text.
write("ampersands.xml", open_root + "<s>" + "&" * 1100000 + "</s>" + close_root)

# A large ordinary document, just under the nesting limit at one place.
steps = "".join('<step index="%d"><slice uniqueId="%d"/></step>' % (i, 1000 + i) for i in range(20000))
write("large-document.xml", open_root + '<sequences last="0"><sequence index="0" name="Sequence 1"><steps last="19999">'
      + steps + "</steps></sequence></sequences>" + "<d>" * 250 + "</d>" * 250 + close_root)

# Overlong and broken UTF-8, which the parser decodes into other characters
# than a reader of bytes sees.
def write_bytes(name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)

write_bytes("overlong-quote.xml", b'<Trevix a="x\xc0\xa2 b=\xc0\xa2y"/>')
write_bytes("overlong-ampersand.xml", b'<Trevix a="\xc0\xa6amp;"/>')
write_bytes("overlong-end.xml", b'<Trevix a="kept\xc0\x80lost"/>')
write_bytes("overlong-markup.xml", b'<?xml version="1.0"\xc0\xbf>?><Trevix><s></s\xc0\xbe<s/>>'
            b'<t a="\xe0\x81\xa2\xed\xa0\x80\xe9"/></Trevix>')

# Binary attributes whose size is not what their text holds: JUCE allocates the size.
write("base64-sizes.xml", open_root + '<s base64:x="-5.AAAA"/><s base64:y="2147483647.AAAA"/><s base64:z="4.AAAA"/>'
      + close_root)
