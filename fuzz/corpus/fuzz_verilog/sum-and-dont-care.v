module m(a, b, c, f, g);
  input a, b;
  input wire c;
  output f;
  output g;
  // a comment
  assign f = (a & ~b) | (~(b | c));
  assign g = (a & b) ? 1'b1 : (c) ? 1'bx : 1'b0;
endmodule
