/* intcall(vector, in, out): the one door to the BIOS, DOS and the mouse
   driver. Loads the registers of the block `in`, raises the interrupt and
   stores every register and the flags into the block `out` (which may be
   `in`). Arguments arrive as regparm(3): EAX the vector, EDX `in`, ECX `out`.
   ES comes from `in` and is set back to DS afterwards, since compiled code
   relies on ES = DS. A block is 44 bytes, laid out as PUSHAL leaves the
   registers (EDI, ESI, EBP, ESP, EBX, EDX, ECX, EAX at 0-28), then GS, FS,
   ES, DS (16 bits each, 32-38) and EFLAGS (40), so it is copied to and from
   the stack whole. Only the entry points further down call it. */
	.code16
	.text
intcall:
	pushal
	pushl	%ecx			/* out */
	cmp	$0x10, %al
	mov	$int_10h, %bx
	je	1f
	cmp	$0x11, %al
	mov	$int_11h, %bx
	je	1f
	cmp	$0x21, %al
	mov	$int_21h, %bx
	je	1f
	mov	$int_33h, %bx
1:	pushw	%bx			/* the stub that raises the interrupt */
	mov	%dx, %si
	sub	$32, %sp
	mov	%sp, %di
	mov	$8, %cx
	rep movsl			/* the general registers onto the stack */
	movw	4(%si), %es		/* ES, behind them and GS, FS in the block */
	popal
	callw	*(%esp)
	pushfl
	pushw	%ds
	pushw	%es
	pushw	%fs
	pushw	%gs
	pushal
	push	%ds
	pop	%es
	mov	%sp, %si
	movl	46(%esp), %edi		/* out, behind the block and the stub */
	mov	$11, %cx
	rep movsl
	addl	$50, %esp		/* the block, the stub and out */
	popal
	retl

int_10h: int	$0x10
	ret
int_11h: int	$0x11
	ret
int_21h: int	$0x21
	ret
int_33h: int	$0x33
	ret

/* The register set-up that every wrapper shares: intcall_with(vector_ax, bx,
   cx_dx) and intcall_with_carry(vector_ax, bx, cx_dx), regparm(3): EAX the
   vector (top half) and AX, EDX BX, ECX CX (top half) and DX. A block on
   the stack is prepared by initregs, given those four and raised; two
   registers' worth of the answer come back in EAX and EDX. */
raise_on_block:				/* SI the block */
	callw	initregs
	mov	%ax, 28(%si)
	mov	%dx, 16(%si)
	mov	%cx, 20(%si)
	shrl	$16, %ecx
	mov	%cx, 24(%si)
	shrl	$16, %eax
	mov	%si, %dx
	mov	%si, %cx
	calll	intcall
	retw

/* Registers: AX and BX in EAX, CX and DX in EDX. The one-argument form
   gives BX, CX and DX as 0. */
	.globl intcall_ax
intcall_ax:
	xorl	%edx, %edx
	xorl	%ecx, %ecx
	.globl intcall_with
intcall_with:
	pushl	%esi
	subl	$44, %esp
	mov	%sp, %si
	callw	raise_on_block
	movw	16(%si), %ax
	shll	$16, %eax
	movw	28(%si), %ax
	movw	20(%si), %dx
	shll	$16, %edx
	movw	24(%si), %dx
	jmp	1f

/* CarryAnswer: AX and the carry in EAX, BX and ES in EDX. */
	.globl intcall_with_carry
intcall_with_carry:
	pushl	%esi
	subl	$44, %esp
	mov	%sp, %si
	callw	raise_on_block
	movzbl	40(%si), %eax
	andb	$1, %al
	shll	$16, %eax
	movw	28(%si), %ax
	movw	36(%si), %dx
	shll	$16, %edx
	movw	16(%si), %dx
1:	addl	$44, %esp
	popl	%esi
	retl

/* initregs, SI the block: every register 0, DS and ES the program's own
   segment. Keeps every register. */
initregs:
	pushal
	mov	%si, %di
	mov	$11, %cx
	xorl	%eax, %eax
	rep stosl
	movw	%ds, 36(%si)
	movw	%ds, 38(%si)
	popal
	retw

	.section .note.GNU-stack, "", @progbits
