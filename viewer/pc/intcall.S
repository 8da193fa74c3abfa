/* intcall(vector, in, out): the one door to the BIOS, DOS and the mouse
   driver. Loads the registers of `in`, raises the interrupt and stores every
   register and the flags into `out` (which may be `in`). Arguments arrive as
   regparm(3): EAX the vector, EDX `in`, ECX `out`. ES comes from `in` and is
   set back to DS afterwards, since compiled code relies on ES = DS. struct
   biosregs (pc/intcall.h) lies as PUSHAL leaves the registers, followed by
   GS, FS, ES, DS and EFLAGS, so the block is copied to and from the stack
   whole. */
	.code16
	.text
	.globl intcall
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

/* initregs(regs): every register 0, DS and ES the program's own segment.
   regparm(3): EAX the block. */
	.globl _Z8initregsP8biosregs
_Z8initregsP8biosregs:
	pushl	%edi
	mov	%ax, %di
	mov	$11, %cx
	xorl	%eax, %eax
	rep stosl
	mov	%ds, %ax
	mov	%ax, 36 - 44(%di)
	mov	%ax, 38 - 44(%di)
	popl	%edi
	retl

	.section .note.GNU-stack, "", @progbits
