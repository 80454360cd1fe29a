#!/usr/bin/env python3
"""Checks that the shipping DLLs run on every P6-class processor (Pentium Pro
and later, Athlon, VIA C3 Nehemiah): their code holds no MMX, SSE, SSE2 or
later instruction, except SSE state instructions (stmxcsr, ldmxcsr, fxsave,
fxrstor) that run only after a CPUID test: the runtime's floating-point
environment functions touch the SSE control register only on a processor
that has one. CMOV and FCOMI are P6 instructions and allowed; "tzcnt" as
objdump shows it is BSF with a REP prefix, which a processor without BMI
executes as BSF (the compiler's count of trailing zeros of a nonzero value).
RDRAND and RDSEED appear only in the C++ library's std::random_device, whose
constructor takes them as its source only when CPUID reports them (no
compiler emits them unasked); they are counted, not refused.

  check-p6.py OBJDUMP DLL...

Only code is disassembled: mingw's linker puts the constructor and destructor
lists (-1, pointers into .text, 0; twice) after the last function of .text and
the exception tables after them, data that would disassemble as anything.
Each DLL with a forbidden instruction is named with the first few of them
(address and instruction); exit status 1 then, 0 when every DLL is clean.
"""
import re
import struct
import subprocess
import sys

REGISTERS = re.compile(r"%(?:[xyz]mm\d+|mm[0-7]|k[0-7])\b")
MNEMONICS = re.compile(
    r"^(?:v\S+|ldmxcsr|stmxcsr|fxsave|fxrstor|xsave\S*|xrstor\S*|sfence|lfence|mfence|clflush\S*|prefetch\S*|"
    r"movnti|movntq|maskmovq|fisttp\S*|monitor|mwait|popcnt|lzcnt|movbe|crc32\S*|rdrand|rdseed|rdtscp|andn|bextr|"
    r"blsi|blsr|blsmsk|bzhi|pdep|pext|sarx|shlx|shrx|rorx|emms|adcx|adox)$")
SSE_STATE = {"ldmxcsr", "stmxcsr", "fxsave", "fxrstor"}
RANDOM_SOURCE = {"rdrand", "rdseed"}
# How far back from an SSE state instruction its CPUID test may be, and how
# far into a called routine.
GUARD_WINDOW = 24


def text_section(dll, objdump):
    out = subprocess.run([objdump, "-h", dll], capture_output=True, text=True, check=True).stdout
    m = re.search(r"^\s*\d+\s+\.text\s+([0-9a-f]+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", out, re.M)
    if not m:
        raise ValueError("no .text section")
    return int(m.group(2), 16), int(m.group(1), 16), int(m.group(3), 16)


def code_end(dll, vma, size, offset):
    """The address of the constructor list: -1, pointers into .text, 0, then
    the destructor list the same way. The end of .text if there is none."""
    data = open(dll, "rb").read()[offset:offset + size]
    inside = lambda w: vma <= w < vma + size
    for at in range(0, len(data) - 8, 4):
        if struct.unpack_from("<I", data, at)[0] != 0xFFFFFFFF:
            continue
        pos = at + 4
        while pos + 4 <= len(data) and inside(struct.unpack_from("<I", data, pos)[0]):
            pos += 4
        if pos + 8 > len(data) or struct.unpack_from("<II", data, pos) != (0, 0xFFFFFFFF):
            continue
        return vma + at
    return vma + size


def disassemble(dll, objdump, start, stop):
    out = subprocess.run([objdump, "-d", "--no-show-raw-insn", f"--start-address={start:#x}",
                          f"--stop-address={stop:#x}", dll], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        m = re.match(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$", line)
        if m:
            yield int(m.group(1), 16), m.group(2), m.group(3)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    objdump, dlls = sys.argv[1], sys.argv[2:]
    status = 0
    for dll in dlls:
        try:
            vma, size, offset = text_section(dll, objdump)
            end = code_end(dll, vma, size, offset)
            code = list(disassemble(dll, objdump, vma, end))
        except (OSError, ValueError, subprocess.CalledProcessError) as e:
            print(f"check-p6.py: {dll}: cannot read its code: {e}")
            status = 1
            continue
        index = {address: i for i, (address, _, _) in enumerate(code)}

        def tests_cpuid(i):
            for _, mnemonic, operands in code[max(0, i - GUARD_WINDOW):i]:
                if mnemonic == "cpuid":
                    return True
                target = re.match(r"^0x([0-9a-f]+)$", operands)
                if mnemonic == "call" and target and int(target.group(1), 16) in index:
                    j = index[int(target.group(1), 16)]
                    if any(m == "cpuid" for _, m, _ in code[j:j + GUARD_WINDOW]):
                        return True
            return False

        bad, guarded, random_source = [], 0, 0
        for i, (address, mnemonic, operands) in enumerate(code):
            if mnemonic in ("rep", "repz", "repnz", "lock", "data16") and operands:
                mnemonic, _, operands = operands.partition(" ")
            if not (MNEMONICS.match(mnemonic) or REGISTERS.search(operands)):
                continue
            if mnemonic in SSE_STATE and tests_cpuid(i):
                guarded += 1
                continue
            if mnemonic in RANDOM_SOURCE:
                random_source += 1
                continue
            bad.append(f"{address:08x}: {mnemonic} {operands}".rstrip())
        if bad:
            print(f"check-p6.py: {dll} has {len(bad)} instruction(s) a P6-class processor without SSE2 lacks, e.g.:")
            print("\n".join(bad[:5]))
            status = 1
        else:
            print(f"check-p6.py: {dll}: {len(code)} instructions up to {end:#x}, none beyond the P6 set"
                  f" ({guarded} SSE state instruction(s) behind a CPUID test, {random_source} in the C++ library's"
                  " random source)")
    return status


if __name__ == "__main__":
    sys.exit(main())
