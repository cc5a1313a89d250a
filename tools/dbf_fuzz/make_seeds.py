"""Writes a few small dBase tables as seed inputs for dbf_fuzz into the folder
given as argument. Each seed is two bytes giving the .dbf's length, the .dbf
and its .dbt."""
import struct
import sys
from pathlib import Path


def dbf(fields, records, version=0x03):
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(width for _, _, width, _ in fields)
    out = struct.pack('<B3BIHH', version, 105, 9, 1, len(records), header_length, record_length)
    out += b'\0' * 17 + b'\x03' + b'\0' * 2
    for name, kind, width, decimals in fields:
        out += name.encode().ljust(11, b'\0') + kind.encode() + b'\0' * 4
        out += bytes([width, decimals]) + b'\0' * 14
    out += b'\r'
    for deleted, values in records:
        out += (b'*' if deleted else b' ') + b''.join(values)
    return out + b'\x1a'


def dbt4(memos):
    out = struct.pack('<I', 1 + len(memos)).ljust(20, b'\0') + struct.pack('<H', 512)
    out = out.ljust(512, b'\0')
    for text in memos:
        block = b'\xff\xff\x08\x00' + struct.pack('<I', len(text) + 8) + text + b'\x1f\x1f'
        out += block.ljust(512, b'\0')
    return out


def seed(dbf_bytes, dbt_bytes=b''):
    return struct.pack('>H', len(dbf_bytes)) + dbf_bytes + dbt_bytes


def main(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    ecole = [('NO_ECOLE', 'N', 4, 0), ('NOM', 'C', 10, 0), ('MOY', 'N', 5, 2),
             ('DATE_EXP', 'D', 8, 0), ('OK', 'L', 1, 0)]
    rows = [(False, [b'   1', b'Ferry     ', b'12.50', b'20050901', b'T']),
            (True, [b'   2', b'\xc9cole     ', b'     ', b'        ', b'?'])]
    (folder / 'plain').write_bytes(seed(dbf(ecole, rows)))
    national = [('ANNEE', 'N', 8, 0), ('COMM_GLOB', 'M', 10, 0), ('COMM_VIT', 'M', 10, 0)]
    memo_rows = [(False, [b'20052006', b'         1', b'         2']),
                 (False, [b'        ', b'          ', b'         1'])]
    (folder / 'memo').write_bytes(seed(dbf(national, memo_rows, 0x8B), dbt4([b'global', b'vitesse'])))
    (folder / 'memo3').write_bytes(seed(dbf(national, memo_rows, 0x83),
                                        b'\x03'.ljust(512, b'\0') + b'texte\x1a\x1a'.ljust(512, b'\0')))


if __name__ == '__main__':
    main(sys.argv[1])
